#pragma once
// The test build's "-deliver-notifications": the launch carries a local
// notification in its options, and the host delivers at frame 3 a remote
// payload (an alert dictionary and two user keys), at frame 4 a device token
// and at frame 5 a registration error without a description. A listener
// on the notification centre writes each post ("posted <name> <what it
// carries>"), and at frame 6 the notification store's contents are
// written ("store ...").

// Before the launch: the launch options and the listener.
void PrepareNotificationDelivery();
// Once per frame, with the frame count.
void DeliverNotificationsAtFrame(int frame);
