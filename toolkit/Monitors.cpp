#include "Monitors.h"

#include <algorithm>

namespace {

bool Contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

std::vector<TRect> DistinctMonitors() {
  std::vector<TRect> distinct;
  for (const TRect& monitor : System().MonitorRects()) {
    if (monitor.Right <= monitor.Left || monitor.Bottom <= monitor.Top) continue;
    if (std::find(distinct.begin(), distinct.end(), monitor) == distinct.end()) distinct.push_back(monitor);
  }
  return distinct;
}

TRect FullScreenRect(const TForm& form) {
  const std::vector<TRect> monitors = DistinctMonitors();
  if (monitors.empty()) return {};
  if (form.CoversAllMonitors) {
    TRect all = monitors.front();
    for (const TRect& m : monitors) {
      all.Left = std::min(all.Left, m.Left);
      all.Top = std::min(all.Top, m.Top);
      all.Right = std::max(all.Right, m.Right);
      all.Bottom = std::max(all.Bottom, m.Bottom);
    }
    return all;
  }
  for (const TRect& m : monitors)
    if (Contains(m, form.Left, form.Top)) return m;
  return monitors.front();
}

std::vector<TRect> MonitorsInClientArea(const TForm& form) {
  if (!form.CoversAllMonitors) return {};
  const std::vector<TRect> monitors = DistinctMonitors();
  if (monitors.size() < 2) return {};
  std::vector<TRect> views;
  for (const TRect& m : monitors) {
    const TRect view{std::max(m.Left - form.Left, 0), std::max(m.Top - form.Top, 0),
                     std::min(m.Right - form.Left, form.ClientWidth), std::min(m.Bottom - form.Top, form.ClientHeight)};
    if (view.Right > view.Left && view.Bottom > view.Top) views.push_back(view);
  }
  return views;
}
