/*
 * Holds the first draw error and the count of open message boxes, shared by the whole program,
 * until ShowDrawError takes the error.
 */
#include "DrawErrors.h"

#include "Forms.h"

namespace {

std::exception_ptr keptDrawError;
int openMessageBoxes = 0;

}  // namespace

void KeepDrawError(std::exception_ptr error) {
  if (!keptDrawError) keptDrawError = error;
}

void ShowDrawError() {
  std::exception_ptr error = keptDrawError;
  // Cleared before the checks, so a dropped error can't block later ones.
  keptDrawError = nullptr;
  if (!error || openMessageBoxes > 0 || !Application) return;
  Application->Guard([&] { std::rethrow_exception(error); });
}

TOpenMessageBox::TOpenMessageBox() : depth_(++openMessageBoxes) {}

TOpenMessageBox::~TOpenMessageBox() { --openMessageBoxes; }

int OpenMessageBoxes() { return openMessageBoxes; }
