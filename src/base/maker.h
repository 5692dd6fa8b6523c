#pragma once

// The maker's addresses: the web page and the service e-mail address. A build sets its own with
// the CMake cache variables MALVORA_WEB_PAGE and MALVORA_SUPPORT_MAIL.
#ifndef MALVORA_WEB_PAGE
#define MALVORA_WEB_PAGE "https://www.malvora.example/"
#endif
#ifndef MALVORA_SUPPORT_MAIL
#define MALVORA_SUPPORT_MAIL "support@malvora.example"
#endif

namespace Maker {
inline constexpr const char *kWebPage = MALVORA_WEB_PAGE;
inline constexpr const char *kSupportMail = MALVORA_SUPPORT_MAIL;
} // namespace Maker
