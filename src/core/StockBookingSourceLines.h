#pragma once

// The delivered quantity of delivery-note lines and the open-quantity limit that the line rules
// need. Kept in their own namespace until the shared document unit offers them; each works on a
// table object of its own in the working database.
namespace StockBookingLocal
{

// S_MengeGeliefert of the delivery-note line := S_MengeGeliefert - removed + added; nothing for id 0
// or equal quantities.
void UpdateLSMengeGeliefert(int lsSatzId, double removed, double added);

// Caps a positive increase at the quantity the order line (sourceKind 2) or delivery-note line
// (any other kind) still has open; true when it capped.
bool LimitDeliverQuantity(int sourceKind, double& increase, int sourceLineId);

} // namespace StockBookingLocal
