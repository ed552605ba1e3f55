// The amount operations of the game manager, over its own copy of the suffix list.
#include "core/Amount.h"
#include "game/MainField.h"
#include "platform/Device.h"
#include "platform/Engine.h"

namespace fc {

// Asked of the device on every call and not kept, so amounts follow the locale it reports at that
// moment.
const NumberSymbols& MainField::Numbers() const {
  return GetEngine().Svc().device->CurrentLocale().Numbers();
}

// Expects comma-written text: OnCreate has already converted the four price and profit lists, so
// their entries must not pass through again.
std::string MainField::BuiltIn(std::string_view commaText) const {
  return amount::FromBuiltIn(commaText, Numbers());
}

// Returns the new sum and leaves the wallet alone; NumbersDesignations is not handed on here, only
// in the two letter steps below.
std::string MainField::Add(const std::string& currentMoney, const std::string& numberPart,
                           const std::string& letterPart) const {
  return amount::Add(currentMoney, numberPart, letterPart, Numbers());
}

std::string MainField::Subtract(const std::string& currentMoney, const std::string& numberPart,
                                const std::string& letterPart) const {
  return amount::Subtract(currentMoney, numberPart, letterPart, Numbers());
}

std::string MainField::GetMaxMoney(const std::string& First, const std::string& Second) const {
  return std::string(amount::GetMaxMoney(First, Second, Numbers()));
}

// Callers pair this step with a division by 1000: a build price of 950 gives 950 x 1.08 = 1026,
// stored as 1.03 with the next suffix.
std::string MainField::IncreaseLetter(const std::string& currentLetter) const {
  return amount::IncreaseLetterIn(NumbersDesignations, currentLetter);
}

std::string MainField::DecreaseLetter(const std::string& currentLetter) const {
  return amount::DecreaseLetterIn(NumbersDesignations, currentLetter);
}

// Numbers and BuiltIn are not registered, so they cannot be reached by name through this table.
void MainField::DescribeAmounts(TypeBuilder<MainField>& t) {
  t.Field("NumbersDesignations", &MainField::NumbersDesignations)
      .Op("Add", &MainField::Add)
      .Op("Subtract", &MainField::Subtract)
      .Op("GetMaxMoney", &MainField::GetMaxMoney)
      .Op("IncreaseLetter", &MainField::IncreaseLetter)
      .Op("DecreaseLetter", &MainField::DecreaseLetter);
}

}  // namespace fc
