#pragma once
// The web request's internal call: "TarvoEngine.WWW::DestroyWWW(System.Boolean)".
void RegisterWebRequestBindings();
