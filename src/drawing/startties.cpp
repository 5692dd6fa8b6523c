// The drawing window's tie to the start window, which is on screen while this window loads.
#include "drawing/frmdraw.h"

namespace {
frmDraw::PointerHook &startPointer()
{
    static frmDraw::PointerHook hook;
    return hook;
}
} // namespace

void frmDraw::setStartWindowPointer(PointerHook hook)
{
    startPointer() = std::move(hook);
}

void frmDraw::setStartPointer(Qt::CursorShape shape)
{
    if (startPointer())
        startPointer()(shape);
}
