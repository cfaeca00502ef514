#include "toolkit/ListViewPopup.h"

#include <utility>

namespace lv {
namespace {

ListPopupHandler& installed()
{
    static ListPopupHandler handler;
    return handler;
}

} // namespace

ListPopupHandler setListPopupHandler(ListPopupHandler handler)
{
    return std::exchange(installed(), std::move(handler));
}

bool popUpListMenu(const ListViewModel& list, bool atMouse)
{
    // A copy, so a handler that replaces itself while it runs stays alive.
    const ListPopupHandler handler = installed();
    if (!handler)
        return false;
    handler(list, atMouse);
    return true;
}

} // namespace lv
