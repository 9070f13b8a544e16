#pragma once
// Balance arithmetic shared by every writer of "PlayerMoney": the balance is a 32-bit int
// and must never wrap (a wrapped balance would be saved as a huge debt).
namespace game::money {

// balance + amount, held inside the int range (saturates at the largest and smallest int).
int saturatingAdd(int balance, int amount);

}  // namespace game::money
