/*
 * Answers a form's focus and button questions by walking its controls afresh at each call, so a
 * change of visibility counts at once. Focus queries filter the form's own order through
 * CanTakeFocus; button queries gather buttons from nested containers too and take the first shown
 * one that matches.
 */
#include "DialogKeys.h"

#include <algorithm>

namespace {

TBitBtnKind KindOf(const TButton& button) {
  auto* bitButton = dynamic_cast<const TBitBtn*>(&button);
  return bitButton ? bitButton->Kind : bkCustom;
}

// Every button of the form, depth first in creation order.
void CollectButtons(const TWinControl& parent, std::vector<TButton*>& buttons) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Control(i);
    if (auto* button = dynamic_cast<TButton*>(c)) buttons.push_back(button);
    if (auto* container = dynamic_cast<TWinControl*>(c)) CollectButtons(*container, buttons);
  }
}

// The control and its parents below the form are visible (being clipped doesn't count).
bool ShownInForm(const TControl& control) {
  // The walk stops at the form without testing it, so the form's own visibility doesn't affect the
  // answer.
  for (const TControl* c = &control; c && !dynamic_cast<const TForm*>(c); c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

template <class Predicate>
TButton* FindButton(const TForm& form, Predicate wanted) {
  std::vector<TButton*> buttons;
  CollectButtons(form, buttons);
  // When several buttons match, the first in creation order wins; a hidden one is passed over for
  // the next.
  for (TButton* b : buttons)
    if (ShownInForm(*b) && wanted(*b)) return b;
  return nullptr;
}

}  // namespace

bool CanTakeFocus(const TControl& control) { return control.TabOrder >= 0 && ShownInForm(control); }

std::vector<TControl*> FocusableControls(const TForm& form) {
  std::vector<TControl*> order = form.FocusOrder();
  order.erase(std::remove_if(order.begin(), order.end(), [](TControl* c) { return !CanTakeFocus(*c); }), order.end());
  return order;
}

TControl* NextFocus(const TForm& form, const TControl* current, bool backwards) {
  const std::vector<TControl*> order = FocusableControls(form);
  if (order.empty()) return nullptr;
  const auto at = std::find(order.begin(), order.end(), current);
  if (at == order.end()) return backwards ? order.back() : order.front();
  const size_t index = size_t(at - order.begin());
  const size_t n = order.size();
  // Adding n first keeps the unsigned index from wrapping below zero: with 3 controls, going back
  // from index 0 gives (0 + 3 - 1) % 3 = 2.
  return order[backwards ? (index + n - 1) % n : (index + 1) % n];
}

TButton* DefaultButton(const TForm& form) {
  return FindButton(form, [](const TButton& b) { return b.Default || KindOf(b) == bkOK; });
}

TButton* CancelButton(const TForm& form) {
  return FindButton(form, [](const TButton& b) { return b.Cancel || KindOf(b) == bkCancel; });
}

std::string ButtonCaption(const TButton& button) {
  if (!button.Caption.empty()) return button.Caption;
  switch (KindOf(button)) {
    case bkOK: return "OK";
    case bkCancel: return "Cancel";
    default: return {};
  }
}

