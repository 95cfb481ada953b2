/*
 * Creates one tooltip window for a form and registers the form's hinted controls with it, found by
 * walking the control tree. A control with its own window is registered by that window; one
 * without is registered as a rectangle in the window that shows it and remembered in areas_. Those
 * rectangles don't follow the layout by themselves, so they must be sent again after a relayout
 * and removed before their control dies.
 */
#include "Win32Hints.h"

#include <commctrl.h>

#include "UnicodeText.h"
#include "Win32Controls.h"

namespace {

bool commonControlsLoaded = false;

// The first version of the structure: every comctl32 takes it, with or without a manifest.
TTTOOLINFOW ToolInfo(HWND window, UINT_PTR id, UINT flags) {
  TTTOOLINFOW info{};
  info.cbSize = TTTOOLINFOW_V1_SIZE;
  info.uFlags = flags;
  info.hwnd = window;
  info.uId = id;
  return info;
}

// Walks depth first, a container before its children, so that hints inside nested containers are
// found too.
void CollectHinted(TWinControl& parent, std::vector<TControl*>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Control(i);
    if (!c->Hint.empty()) out.push_back(c);
    if (auto* container = dynamic_cast<TWinControl*>(c)) CollectHinted(*container, out);
  }
}

}  // namespace

// Success is remembered, a failure is not, so a later call tries again. The library is never
// freed, because the tooltip class lives in it.
bool LoadCommonControls() {
  if (commonControlsLoaded) return true;
  // Loaded at run time rather than linked: the program needs nothing else from the library.
  HMODULE library = LoadLibraryW(L"comctl32.dll");
  if (!library) return false;
  using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  commonControlsLoaded = init && init(&classes);
  return commonControlsLoaded;
}

TWin32Hints::TWin32Hints(HWND formWindow, TForm& form) {
  // On either early return tooltip_ stays null and no tool is added, so areas_ is empty and Update
  // and Remove have nothing to do.
  if (!LoadCommonControls()) return;
  // TTS_NOPREFIX keeps an ampersand in a hint visible, and TTS_ALWAYSTIP shows hints while the
  // form is inactive.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, formWindow, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!tooltip_) return;
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  std::vector<TControl*> hinted;
  CollectHinted(form, hinted);
  for (TControl* control : hinted) Add(*control);
}

TWin32Hints::~TWin32Hints() {
  if (tooltip_) DestroyWindow(tooltip_);
}

void TWin32Hints::Add(TControl& control) {
  auto* peer = dynamic_cast<TWin32ControlPeer*>(control.Peer());
  TTTOOLINFOW info{};
  // With TTF_IDISHWND the id is the window handle and the tool covers that whole window, so moving
  // the window needs no update here. TTF_SUBCLASS lets the tooltip watch the mouse messages
  // itself, with no relaying from the form's window procedure.
  if (peer && peer->Window()) {
    info = ToolInfo(peer->Window(), reinterpret_cast<UINT_PTR>(peer->Window()), TTF_IDISHWND | TTF_SUBCLASS);
  } else {
    HWND shownIn = WindowShowing(control);
    if (!shownIn) return;
    // Ids count from 1: the first area gets 1, the second 2. They stay unique because areas are
    // added during construction, before any can be removed.
    info = ToolInfo(shownIn, areas_.size() + 1, TTF_SUBCLASS);
    info.rect = RectInShowingWindow(control);
    areas_.push_back({&control, shownIn, info.uId});
  }
  std::wstring text = WideFromUtf8(control.Hint);
  info.lpszText = text.data();  // copied by the tooltip
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void TWin32Hints::Update() {
  // The tooltip finds a tool by window and id together, so these two must be the values it was
  // added with.
  for (const TArea& area : areas_) {
    TTTOOLINFOW info = ToolInfo(area.Window, area.Id, 0);
    info.rect = RectInShowingWindow(*area.Control);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

// Must run while the control still exists, since Update reads the position through the stored
// pointer.
void TWin32Hints::Remove(const TControl& control) {
  for (auto area = areas_.begin(); area != areas_.end(); ++area) {
    if (area->Control != &control) continue;
    TTTOOLINFOW info = ToolInfo(area->Window, area->Id, 0);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    areas_.erase(area);
    return;
  }
}
