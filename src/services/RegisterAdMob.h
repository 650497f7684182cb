#pragma once
// The ad network module's hook-in, called once before the first scene: the three fronts'
// factories and the ad manager's mediation-helper factory, and the five partners' consent bridges.
namespace Larkspire::Promotion {

void RegisterAdMob();
// Takes the registrations back (tests).
void UnregisterAdMob();

}  // namespace Larkspire::Promotion
