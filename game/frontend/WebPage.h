#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

// The pages the front end opens on a press: the privacy policies and the store's page of this
// app. Their addresses are scene settings; the engine's URL service opens them (no shell, only
// http, https and the store scheme).
namespace ff::game {

// The store's web page of this app: `baseAddress` with the query key "id" set to `identifier`
// (escaped, so an odd identifier cannot change the address).
[[nodiscard]] std::string StoreDetailsPage(std::string_view baseAddress, std::string_view identifier);

// For a class's Validate: a page address that is set must be one the URL service opens, so a
// wrong one shows when the scene loads rather than when the button is pressed. `storeBase`:
// the address is a store base, checked with the query key added.
void CheckPageAddress(std::string_view setting, std::string_view address, bool storeBase,
                      std::vector<std::string>& problems);

// Opens `address`, the setting `setting` of `owner`. An empty setting is logged with its fix;
// a refused address is logged by the service. True when the page was handed to the browser.
bool OpenPage(const Behaviour& owner, std::string_view setting, std::string_view address);
// The same for the store's page of this app, from the store's base address.
bool OpenStorePage(const Behaviour& owner, std::string_view setting, std::string_view baseAddress);

}  // namespace ff::game
