#pragma once

// RoundMoney for runs over many time records, whose hours, rates and amounts repeat: RoundMoney
// works through a decimal text, so the result of each value is remembered. User-interface thread
// only; the results are exactly those of RoundMoney.
double RoundRepeatedMoney(double value);
