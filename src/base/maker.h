#pragma once

// The maker's addresses, kept in one place. A build for a real maker sets them through the CMake
// cache variables MALVORA_WEB_PAGE and MALVORA_SUPPORT_MAIL.
namespace Maker {

#ifdef MALVORA_WEB_PAGE
inline constexpr const char *kWebPage = MALVORA_WEB_PAGE;
#else
inline constexpr const char *kWebPage = "https://www.malvora.example/";
#endif

#ifdef MALVORA_SUPPORT_MAIL
inline constexpr const char *kSupportMail = MALVORA_SUPPORT_MAIL;
#else
inline constexpr const char *kSupportMail = "support@malvora.example";
#endif

} // namespace Maker
