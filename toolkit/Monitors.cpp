#include "Monitors.h"

#include <algorithm>

namespace {

bool Contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
long long AreaOf(const TRect& r) { return IsEmpty(r) ? 0 : (long long)(r.Right - r.Left) * (r.Bottom - r.Top); }

TRect Intersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

TRect Moved(const TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

int ShorterSide(const TRect& r) { return std::min(r.Right - r.Left, r.Bottom - r.Top); }

// Whether a picture in a is better than one in b: larger, or as large and less of a strip (the
// clock is round: a strip shows it small).
bool Better(const TRect& a, const TRect& b) {
  return AreaOf(a) > AreaOf(b) || (AreaOf(a) == AreaOf(b) && ShorterSide(a) > ShorterSide(b));
}

// The largest rectangle within `within` that overlaps none of `taken`; empty when nothing is
// free. Such a rectangle's edges lie on edges of `within` or of a taken one.
TRect LargestFreeRect(const TRect& within, const std::vector<TRect>& taken) {
  std::vector<int> xs{within.Left, within.Right}, ys{within.Top, within.Bottom};
  for (const TRect& t : taken) {
    for (int x : {t.Left, t.Right})
      if (x > within.Left && x < within.Right) xs.push_back(x);
    for (int y : {t.Top, t.Bottom})
      if (y > within.Top && y < within.Bottom) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  TRect best{};
  for (size_t left = 0; left < xs.size(); ++left)
    for (size_t right = left + 1; right < xs.size(); ++right)
      for (size_t top = 0; top < ys.size(); ++top)
        for (size_t bottom = top + 1; bottom < ys.size(); ++bottom) {
          const TRect candidate{xs[left], ys[top], xs[right], ys[bottom]};
          if (!Better(candidate, best)) continue;
          if (std::none_of(taken.begin(), taken.end(),
                           [&](const TRect& t) { return !IsEmpty(Intersection(candidate, t)); }))
            best = candidate;
        }
  return best;
}

// Monitors that share a top-left corner (mirrors of each other): all they cover, and the part
// that each of them shows.
struct TMirrorGroup {
  TRect Covered, Common;
};

std::vector<TMirrorGroup> MirrorGroups(const std::vector<TRect>& monitors) {
  std::vector<TMirrorGroup> groups;
  for (const TRect& m : monitors) {
    auto same = std::find_if(groups.begin(), groups.end(), [&](const TMirrorGroup& g) {
      return g.Covered.Left == m.Left && g.Covered.Top == m.Top;
    });
    if (same == groups.end()) {
      groups.push_back({m, m});
    } else {
      same->Covered = Union(same->Covered, m);
      same->Common = Intersection(same->Common, m);
    }
  }
  return groups;
}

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

std::vector<TMonitorView> ViewsOverMonitors(const TForm& form) {
  if (!form.CoversAllMonitors) return {};
  const std::vector<TRect> monitors = DistinctMonitors();
  if (monitors.size() < 2) return {};
  const TRect client{0, 0, form.ClientWidth, form.ClientHeight};
  std::vector<TRect> taken;  // by earlier monitors, which win where they overlap
  std::vector<TMonitorView> views;
  for (const TMirrorGroup& group : MirrorGroups(monitors)) {
    const TRect picture = LargestFreeRect(group.Common, taken);
    taken.push_back(group.Covered);
    if (IsEmpty(picture)) continue;  // all of it shows what earlier monitors show
    const TRect area = Intersection(Moved(group.Covered, -form.Left, -form.Top), client);
    if (IsEmpty(area)) continue;
    views.insert(views.begin(), {area, Moved(picture, -form.Left, -form.Top)});  // drawn before the winners
  }
  return views;
}

TRect MonitorNearest(const std::vector<TRect>& monitors, TPoint point) {
  TRect nearest{};
  long long nearestDistance = -1;
  for (const TRect& m : monitors) {
    const long long dx = point.X < m.Left ? m.Left - point.X : point.X >= m.Right ? point.X - (m.Right - 1) : 0;
    const long long dy = point.Y < m.Top ? m.Top - point.Y : point.Y >= m.Bottom ? point.Y - (m.Bottom - 1) : 0;
    const long long distance = dx * dx + dy * dy;
    if (nearestDistance < 0 || distance < nearestDistance) nearest = m, nearestDistance = distance;
  }
  return nearest;
}
