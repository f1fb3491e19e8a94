#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The coin balance ("Cash") as the three stores spend it.
namespace ff::game::wallet {

[[nodiscard]] int Balance();

// Whether `balance` pays for `price`. A negative price never does: taking it would add coins,
// and near the top of the range wrap the balance round.
[[nodiscard]] bool CanAfford(int balance, int price);

// Takes `price` from the balance and writes each ownership key = 1, all saved together, so a
// crash part-way leaves the balance and the keys as they were. Reads the balance again first:
// when it no longer pays (or the price is negative) nothing is written and nullopt comes
// back. Otherwise the new balance.
[[nodiscard]] std::optional<int> Purchase(int price, std::initializer_list<std::string_view> ownedKeys);

// The balance after a purchase: "$ " and the number. On opening a store shows the bare number.
[[nodiscard]] std::string SpentLabel(int balance);

}  // namespace ff::game::wallet
