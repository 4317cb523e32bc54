// Message maps: each class lists, as a table, the messages, commands and reflected notifications it
// handles; a class's table is searched first, then its base's.
//
//     BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
//         ON_MESSAGE(WM_PAINT, OnPaint)                   // void OnPaint()
//         ON_MESSAGE(WM_CONVERT_EVENT, OnConvertEvent)    // LRESULT OnConvertEvent(WPARAM, LPARAM)
//         ON_BN_CLICKED(IDC_CONVERT, OnConvert)           // void OnConvert()
//     END_MESSAGE_MAP()
//
//     BEGIN_MESSAGE_MAP(CReorderListCtrl, CListCtrl)
//         ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)   // void OnBeginDrag(NMHDR*, LRESULT*)
//         ON_MESSAGE(WM_TIMER, OnTimer)                   // void OnTimer(UINT_PTR nIDEvent)
//     END_MESSAGE_MAP()
//
// The handler's parameter types say how wParam and lParam are read, whatever the message:
//
//     LRESULT (WPARAM, LPARAM)   both as they came; the handler's result is the message's result
//     void ()                    neither; result 0
//     void (UINT_PTR)            wParam (a timer id); result 0
//     void (UINT, LPARAM)        wParam as UINT, lParam (WM_SYSCOMMAND); result 0
//     void (UINT, POINT)         wParam as key flags, lParam as a signed client point (mouse messages)
//     void (HDROP)               wParam as a drop handle (WM_DROPFILES); result 0
//     HCURSOR ()                 neither; the handle is the result (WM_QUERYDRAGICON)
//     BOOL (CDC*)                wParam as a device context, lent for the call (WM_ERASEBKGND)
//
// Commands take void (); notifications, reflected or from a child, take void (NMHDR*, LRESULT* pResult),
// *pResult starting at 0. A child's notification goes to the child's own map first (reflection), and
// to its parent's ON_NOTIFY only when the child does not handle it. A handler that wants the default processing as well calls Default() (or the base
// class's On... function, which does the same).
#pragma once
#include <windows.h>

#include <type_traits>

#include "CDC.h"

class CCmdTarget;

enum class MessageKind : unsigned char {
    End,              // closes a table
    Message,          // a window message
    Command,          // WM_COMMAND with one notification code from one control or command id
    ReflectedNotify,  // WM_NOTIFY that the parent handed back to the control that sent it
    Notify,           // WM_NOTIFY with one code from one child control id
};

using MessageHandlerCall = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    MessageKind kind;
    UINT message;  // Message: the message; Command and ReflectedNotify: the notification code
    UINT id;       // Command: the control or command id
    MessageHandlerCall call;

    template <auto Handler>
    static constexpr MessageMapEntry ForMessage(UINT message);
    template <auto Handler>
    static constexpr MessageMapEntry ForCommand(UINT code, UINT id);
    template <auto Handler>
    static constexpr MessageMapEntry ForReflectedNotify(UINT code);
    template <auto Handler>
    static constexpr MessageMapEntry ForNotify(UINT code, UINT id);
    static constexpr MessageMapEntry End() { return {MessageKind::End, 0, 0, nullptr}; }
};

struct MessageMap {
    const MessageMap* (*base)();     // the base class's table; null at the root
    const MessageMapEntry* entries;  // ends with MessageKind::End
};

namespace message_map_detail {

// One specialisation per accepted handler shape; any other shape fails to compile here.
template <auto Handler, class Shape = decltype(Handler)>
struct Call;

template <auto Handler, class C>
struct Call<Handler, LRESULT (C::*)(WPARAM, LPARAM)> {
    static LRESULT Run(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
    {
        return (static_cast<C&>(target).*Handler)(wParam, lParam);
    }
};

template <auto Handler, class C>
struct Call<Handler, void (C::*)()> {
    static LRESULT Run(CCmdTarget& target, WPARAM, LPARAM)
    {
        (static_cast<C&>(target).*Handler)();
        return 0;
    }
};

template <auto Handler, class C>
struct Call<Handler, void (C::*)(UINT_PTR)> {
    static LRESULT Run(CCmdTarget& target, WPARAM wParam, LPARAM)
    {
        (static_cast<C&>(target).*Handler)(wParam);
        return 0;
    }
};

template <auto Handler, class C>
struct Call<Handler, void (C::*)(UINT, LPARAM)> {
    static LRESULT Run(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
    {
        (static_cast<C&>(target).*Handler)(static_cast<UINT>(wParam), lParam);
        return 0;
    }
};

template <auto Handler, class C>
struct Call<Handler, void (C::*)(UINT, POINT)> {
    static LRESULT Run(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
    {
        // Client coordinates are signed: left of or above the window they are negative.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        (static_cast<C&>(target).*Handler)(static_cast<UINT>(wParam), point);
        return 0;
    }
};

template <auto Handler, class C>
struct Call<Handler, void (C::*)(HDROP)> {
    static LRESULT Run(CCmdTarget& target, WPARAM wParam, LPARAM)
    {
        (static_cast<C&>(target).*Handler)(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
};

template <auto Handler, class C>
struct Call<Handler, HCURSOR (C::*)()> {
    static LRESULT Run(CCmdTarget& target, WPARAM, LPARAM)
    {
        return reinterpret_cast<LRESULT>((static_cast<C&>(target).*Handler)());
    }
};

template <auto Handler, class C>
struct Call<Handler, BOOL (C::*)(CDC*)> {
    static LRESULT Run(CCmdTarget& target, WPARAM wParam, LPARAM)
    {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        BOOL result = (static_cast<C&>(target).*Handler)(&dc);
        dc.Detach();  // the system's context: give back what the handler selected, do not delete it
        return result;
    }
};

template <auto Handler, class C>
struct Call<Handler, void (C::*)(NMHDR*, LRESULT*)> {
    static LRESULT Run(CCmdTarget& target, WPARAM, LPARAM lParam)
    {
        LRESULT result = 0;
        (static_cast<C&>(target).*Handler)(reinterpret_cast<NMHDR*>(lParam), &result);
        return result;
    }
};

template <class Shape>
struct IsVoidNoArguments : std::false_type {};
template <class C>
struct IsVoidNoArguments<void (C::*)()> : std::true_type {};

template <class Shape>
struct IsNotifyHandler : std::false_type {};
template <class C>
struct IsNotifyHandler<void (C::*)(NMHDR*, LRESULT*)> : std::true_type {};

}  // namespace message_map_detail

template <auto Handler>
constexpr MessageMapEntry MessageMapEntry::ForMessage(UINT message)
{
    return {MessageKind::Message, message, 0, &message_map_detail::Call<Handler>::Run};
}

template <auto Handler>
constexpr MessageMapEntry MessageMapEntry::ForCommand(UINT code, UINT id)
{
    static_assert(message_map_detail::IsVoidNoArguments<decltype(Handler)>::value,
                  "a command handler takes no arguments and returns void");
    return {MessageKind::Command, code, id, &message_map_detail::Call<Handler>::Run};
}

template <auto Handler>
constexpr MessageMapEntry MessageMapEntry::ForReflectedNotify(UINT code)
{
    static_assert(message_map_detail::IsNotifyHandler<decltype(Handler)>::value,
                  "a reflected notification handler is void (NMHDR*, LRESULT*)");
    return {MessageKind::ReflectedNotify, code, 0, &message_map_detail::Call<Handler>::Run};
}

template <auto Handler>
constexpr MessageMapEntry MessageMapEntry::ForNotify(UINT code, UINT id)
{
    static_assert(message_map_detail::IsNotifyHandler<decltype(Handler)>::value,
                  "a notification handler is void (NMHDR*, LRESULT*)");
    return {MessageKind::Notify, code, id, &message_map_detail::Call<Handler>::Run};
}

// In the class declaration.
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const MessageMap* GetThisMessageMap();      \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                                \
    {                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                               \
        using ThisBaseClass = baseClass;                                           \
        static const MessageMapEntry entries[] = {

#define ON_MESSAGE(message, handler) MessageMapEntry::ForMessage<&ThisClass::handler>(message),
#define ON_COMMAND(id, handler) MessageMapEntry::ForCommand<&ThisClass::handler>(0, id),
#define ON_BN_CLICKED(id, handler) MessageMapEntry::ForCommand<&ThisClass::handler>(BN_CLICKED, id),
#define ON_NOTIFY_REFLECT(code, handler) MessageMapEntry::ForReflectedNotify<&ThisClass::handler>(code),
#define ON_NOTIFY(code, id, handler) MessageMapEntry::ForNotify<&ThisClass::handler>(code, id),

#define END_MESSAGE_MAP()                                                           \
            MessageMapEntry::End()                                                  \
        };                                                                          \
        static const MessageMap map = {&ThisBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                                \
    }
