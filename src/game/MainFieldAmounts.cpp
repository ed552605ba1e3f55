// The amount operations of the game manager, over its own copy of the suffix list.
#include "core/Amount.h"
#include "game/MainField.h"
#include "platform/Device.h"
#include "platform/Engine.h"

namespace fc {

const NumberSymbols& MainField::Numbers() const { return GetEngine().Svc().device->CurrentLocale().Numbers(); }

std::string MainField::BuiltIn(std::string_view commaText) const { return amount::FromBuiltIn(commaText, Numbers()); }

std::string MainField::Add(std::string currentMoney, std::string numberPart, std::string letterPart) const {
  return amount::Add(currentMoney, numberPart, letterPart, Numbers());
}

std::string MainField::Subtract(std::string currentMoney, std::string numberPart, std::string letterPart) const {
  return amount::Subtract(currentMoney, numberPart, letterPart, Numbers());
}

std::string MainField::GetMaxMoney(std::string First, std::string Second) const {
  return std::string(amount::GetMaxMoney(First, Second, Numbers()));
}

namespace {
int RankIn(const std::array<std::string, 21>& list, std::string_view s) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == s) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::string MainField::IncreaseLetter(std::string currentLetter) const {
  int r = RankIn(NumbersDesignations, currentLetter);
  // The last suffix stays the last: the number grows past 1000 instead.
  return NumbersDesignations[static_cast<std::size_t>(std::min(r + 1, static_cast<int>(NumbersDesignations.size()) - 1))];
}

std::string MainField::DecreaseLetter(std::string currentLetter) const {
  int r = RankIn(NumbersDesignations, currentLetter);
  // Nothing lies below the empty suffix; a text not in the list gives the empty suffix too.
  return r <= 0 ? NumbersDesignations[0] : NumbersDesignations[static_cast<std::size_t>(r - 1)];
}

void MainField::DescribeAmounts(TypeBuilder<MainField>& t) {
  t.Field("NumbersDesignations", &MainField::NumbersDesignations)
      .Op("Add", &MainField::Add)
      .Op("Subtract", &MainField::Subtract)
      .Op("GetMaxMoney", &MainField::GetMaxMoney)
      .Op("IncreaseLetter", &MainField::IncreaseLetter)
      .Op("DecreaseLetter", &MainField::DecreaseLetter);
}

}  // namespace fc
