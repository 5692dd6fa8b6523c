/*
 * Passes a URL to the replacement handler if one is set, else to the desktop, after checking a
 * process-wide switch.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace Desktop {

namespace {
std::function<void(const QUrl &)> &handler()
{
    static std::function<void(const QUrl &)> h;
    return h;
}
bool g_webAllowed = true;
} // namespace

void setWebAllowed(bool allowed)
{
    g_webAllowed = allowed;
}

bool webAllowed()
{
    return g_webAllowed;
}

void openUrl(const QUrl &url)
{
    // This comes before the handler is chosen, so a replacement gets no blocked address either.
    if (!g_webAllowed && !url.isLocalFile())
        return;
    if (handler())
        handler()(url);
    else
        QDesktopServices::openUrl(url);
}

void setOpenUrlHandler(std::function<void(const QUrl &)> h)
{
    handler() = std::move(h);
}

} // namespace Desktop
