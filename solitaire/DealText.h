#pragma once
// A plain text form of a whole deal, so deals can be read by people and other tools:
//   level 12
//   col1 3-4
//   col2 0-1 2-12            (each column bottom to top, "suit-rank")
//   ...
//   stock 1-5 2-3 ...        (in the order the cards are drawn)
#include <optional>
#include <string>

#include "solitaire/TableModel.h"

namespace SolitaireReefholm {

// The deal of a freshly dealt table (columns and stock; the other piles are empty).
std::string DealToText(const TableModel& table, int levelId);
// Reads that form back into a table with each column's top card face up; nothing and an
// error text when it is not a deal of 52 distinct cards.
std::optional<TableModel> DealFromText(const std::string& text, std::string& error);

}  // namespace SolitaireReefholm
