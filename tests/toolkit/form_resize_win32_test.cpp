// A Win32 form's size: a form resized by one side alone reports the change and lays its controls
// out anew, and a form that fills a foreign parent window follows it when one side changes.
#include <gtest/gtest.h>
#include <windows.h>

#include "Forms.h"
#include "Platform.h"

namespace {

class FormResizeWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(InstallPlatformBackend(&error)) << error;
    form = new TForm(&application);
    form->Caption = "Resized";
    form->BorderStyle = bsNone;  // outer size and client size alike
    form->SetBounds(40, 30, 300, 200);
    form->OnResize = [this](TObject*) { ++resizes; };
    panel = new TPanel(form, form);
    panel->Align = alClient;
  }
  void Settle() {
    for (int i = 0; i < 10; ++i) application.ProcessMessages(0.01);
  }
  static SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
  }

  TApplication application;
  TForm* form = nullptr;
  TPanel* panel = nullptr;
  int resizes = 0;
};

struct TSizeCase {
  const char* what;
  int width, height;
  bool changed;
};
// One after the other from 300 x 200.
const TSizeCase kSizes[] = {
    {"the width alone", 420, 200, true},
    {"the height alone", 420, 260, true},
    {"both sides", 300, 200, true},
    {"the same size", 300, 200, false},
    {"the width alone, to 1000", 1000, 200, true},
    {"the height alone, to 120", 1000, 120, true},
};

TEST_F(FormResizeWin32, OneSideAloneIsAResize) {
  form->Show();
  Settle();
  for (const TSizeCase& c : kSizes) {
    SCOPED_TRACE(c.what);
    resizes = 0;
    SetWindowPos(form->Handle(), nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(resizes, c.changed ? 1 : 0);
    EXPECT_EQ(form->Width, c.width);
    EXPECT_EQ(form->Height, c.height);
    EXPECT_EQ(form->ClientWidth, c.width);
    EXPECT_EQ(form->ClientHeight, c.height);
    EXPECT_EQ(panel->Width, c.width);
    EXPECT_EQ(panel->Height, c.height);
  }
}

TEST_F(FormResizeWin32, AFormFillingAForeignWindowFollowsOneSideAlone) {
  // The foreign window, as a screensaver chooser's preview or the daemon's window would be.
  HWND parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(parent);
  form->Align = alClient;
  form->ParentWindow = parent;
  form->Show();
  Settle();
  ASSERT_EQ(GetParent(form->Handle()), parent);
  for (const TSizeCase& c : kSizes) {
    SCOPED_TRACE(c.what);
    SetWindowPos(parent, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    const SIZE ours = ClientSize(form->Handle());
    EXPECT_EQ(ours.cx, c.width);
    EXPECT_EQ(ours.cy, c.height);
    EXPECT_EQ(panel->Width, c.width);
    EXPECT_EQ(panel->Height, c.height);
  }
  form->Hide();
  DestroyWindow(parent);
}

}  // namespace
