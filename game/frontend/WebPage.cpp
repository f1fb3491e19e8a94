/*
 * Builds, checks and opens page addresses. StoreDetailsPage appends the escaped identifier to a
 * base address. CheckPageAddress tests that built form during validation, and OpenStorePage builds
 * it with the app's identifier before OpenPage passes it to App::OpenURL.
 */
#include "game/frontend/WebPage.h"

namespace ff::game {

namespace {

bool Unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        if (Unreserved(c)) {
            out += c;
            continue;
        }
        // Goes through unsigned char because a negative char would shift to a negative index into
        // kHex. A space, 0x20, becomes %20.
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

}  // namespace

std::string StoreDetailsPage(std::string_view baseAddress, std::string_view identifier) {
    std::string page(baseAddress);
    // A base that already has a query gets one more key.
    if (page.find('?') == std::string::npos) {
        page += '?';
    } else if (page.back() != '?' && page.back() != '&') {
        // A base ending in ?hl=en gets &id=, while one ending in ? or & needs no separator.
        page += '&';
    }
    return page + "id=" + EscapeQueryValue(identifier);
}

void CheckPageAddress(std::string_view setting, std::string_view address, bool storeBase,
                      std::vector<std::string>& problems) {
    if (address.empty()) return;  // said when a button asks for the page
    const std::string page = storeBase ? StoreDetailsPage(address, "id") : std::string(address);
    if (Application::IsOpenableUrl(page)) return;
    problems.push_back(std::string(setting) + " '" + std::string(address) +
                       "' is not a page address: write an http://, https:// or market:// address");
}

bool OpenPage(const Behaviour& owner, std::string_view setting, std::string_view address) {
    if (address.empty()) {
        owner.world().log().Error(owner.DebugName() + ": " + std::string(setting) +
                                  " is empty: set the page's address in the scene");
        return false;
    }
    return App::OpenURL(address);
}

bool OpenStorePage(const Behaviour& owner, std::string_view setting, std::string_view baseAddress) {
    // An empty base goes on unbuilt: with ?id= added it would no longer be empty, and OpenPage
    // would not report the missing setting.
    if (baseAddress.empty()) return OpenPage(owner, setting, baseAddress);
    return OpenPage(owner, setting, StoreDetailsPage(baseAddress, App::identifier()));
}

}  // namespace ff::game
