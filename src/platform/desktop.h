#pragma once

#include <QUrl>
#include <functional>

// Opens documents and addresses with the program the desktop has registered for them.
namespace Desktop {

// Asks the desktop to open `url`; whether that worked is not reported (callers ignore it).
void openUrl(const QUrl &url);

// Tests see what would be opened instead; an empty handler restores the desktop's.
void setOpenUrlHandler(std::function<void(const QUrl &)> handler);

} // namespace Desktop
