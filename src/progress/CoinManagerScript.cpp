#include "progress/CoinManagerScript.h"

eng::Handle<CoinManagerScript> CoinManagerScript::instance;
int CoinManagerScript::cointCount = 0;

void CoinManagerScript::whenStarted() {}
void CoinManagerScript::AddCoins(int) {}
