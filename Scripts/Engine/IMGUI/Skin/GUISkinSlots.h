#pragma once
// The twenty built-in style slots of a skin, in field order: the member,
// the property and the lookup name (also the style's name and, after "m_",
// the serialized field's).
#define TARVO_GUISKIN_SLOTS(X)                                                              \
    X(m_box, box, "box")                                                                    \
    X(m_button, button, "button")                                                           \
    X(m_toggle, toggle, "toggle")                                                           \
    X(m_label, label, "label")                                                              \
    X(m_textfield, textField, "textfield")                                                  \
    X(m_textarea, textArea, "textarea")                                                     \
    X(m_window, window, "window")                                                           \
    X(m_horizontalslider, horizontalSlider, "horizontalslider")                             \
    X(m_horizontalsliderthumb, horizontalSliderThumb, "horizontalsliderthumb")              \
    X(m_verticalslider, verticalSlider, "verticalslider")                                   \
    X(m_verticalsliderthumb, verticalSliderThumb, "verticalsliderthumb")                    \
    X(m_horizontalscrollbar, horizontalScrollbar, "horizontalscrollbar")                    \
    X(m_horizontalscrollbarthumb, horizontalScrollbarThumb, "horizontalscrollbarthumb")     \
    X(m_horizontalscrollbarleftbutton, horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton")    \
    X(m_horizontalscrollbarrightbutton, horizontalScrollbarRightButton, "horizontalscrollbarrightbutton") \
    X(m_verticalscrollbar, verticalScrollbar, "verticalscrollbar")                          \
    X(m_verticalscrollbarthumb, verticalScrollbarThumb, "verticalscrollbarthumb")           \
    X(m_verticalscrollbarupbutton, verticalScrollbarUpButton, "verticalscrollbarupbutton")  \
    X(m_verticalscrollbardownbutton, verticalScrollbarDownButton, "verticalscrollbardownbutton") \
    X(m_scrollview, scrollView, "scrollview")
