/*
 * Reckons a form's layout from plain rectangles and sizes, without touching a window.
 * CreateFittedWindow first asks for the scale that fits the work area, then for the place that
 * goes with that scale. Once the controls exist, ArrangeControls takes from the same list their
 * window order and the new left edges of labels that run into a neighbour. Both results refer to
 * controls by their index in that list, so it must match the form's components one for one.
 */
#include "window/FormLayout.h"

#include <algorithm>
#include <utility>

namespace {

bool OnOneLine(const ScreenRect& a, const ScreenRect& b)
{
    // Edges that only touch do not count: spans 10 to 20 and 20 to 30 are on different lines.
    return a.top < b.bottom && b.top < a.bottom;
}

// The focusable control that a label names: the nearest one to its right on its line.
std::optional<std::size_t> NamedBy(std::span<const FormControl> controls, const FormControl& label)
{
    std::optional<std::size_t> named;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ScreenRect& bounds = controls[i].bounds;
        if (controls[i].tabOrder >= 0 && OnOneLine(label.bounds, bounds) && bounds.left > label.bounds.left &&
            (!named || bounds.left < controls[*named].bounds.left))
            named = i;
    }
    return named;
}

} // namespace

int FontHeightAt(int fontHeight, int pixelsPerInch)
{
    return ScaleToTextHeight(fontHeight, pixelsPerInch, 96);
}

FormScale ScaleForWorkArea(LayoutScale layout, ScreenSize design, ScreenSize frame, const ScreenRect& virtualScreen,
                           std::span<const Monitor> monitors)
{
    if (monitors.empty())
        return {layout, std::nullopt};
    const ScreenSize outer{layout(design.cx) + frame.cx, layout(design.cy) + frame.cy};
    // The work area that counts is that of the monitor where the window would open at its unfitted
    // size.
    const ScreenPoint at = FirstPlace(virtualScreen, monitors, outer);
    const ScreenRect work = MonitorOf({at.x, at.y, at.x + outer.cx, at.y + outer.cy}, monitors).workArea;
    const LayoutScale fitted = ScaleToFit(layout, design, frame, {work.right - work.left, work.bottom - work.top});
    if (fitted == layout)
        return {layout, std::nullopt};
    return {fitted, work};
}

ScreenPoint FirstShowingPlace(const FormScale& scale, const ScreenRect& virtualScreen,
                              std::span<const Monitor> monitors, ScreenSize window)
{
    // A fitted window goes into the very work area it was fitted to, since another monitor's may
    // be smaller.
    return scale.fittedTo ? PlaceInWorkArea(*scale.fittedTo, window) : FirstPlace(virtualScreen, monitors, window);
}

std::vector<std::size_t> WindowOrder(std::span<const FormControl> controls)
{
    std::vector<std::size_t> focusable;
    std::vector<std::pair<std::size_t, std::size_t>> names; // named control, label
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::optional<std::size_t> named = controls[i].label ? NamedBy(controls, controls[i]) : std::nullopt;
        if (controls[i].tabOrder >= 0)
            focusable.push_back(i);
        else if (named)
            names.emplace_back(*named, i);
        else
            order.push_back(i);
    }
    // Stable, so that controls with equal tab orders keep their order in the list.
    std::ranges::stable_sort(focusable, {}, [&](std::size_t i) { return controls[i].tabOrder; });
    for (std::size_t control : focusable) {
        // A label comes directly before the control it names; those that name none are already at
        // the front.
        for (const auto& [named, label] : names)
            if (named == control)
                order.push_back(label);
        order.push_back(control);
    }
    return order;
}

std::vector<std::optional<int>> LabelsClearOfTheirNeighbours(std::span<const FormControl> controls)
{
    std::vector<std::optional<int>> lefts(controls.size());
    std::vector<ScreenRect> bounds;
    for (const FormControl& control : controls)
        bounds.push_back(control.bounds);
    // One label after the other, each against where the ones before it now stand.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!controls[i].label)
            continue;
        ScreenRect& label = bounds[i];
        int overlap = 0;
        // The largest overlap decides: a label from 20 to 80 with neighbours at 70 and 75 moves by
        // 10, to 10 to 70.
        for (std::size_t other = 0; other < controls.size(); ++other)
            if (other != i && OnOneLine(label, bounds[other]) && bounds[other].left > label.left &&
                bounds[other].left < label.right)
                overlap = std::max(overlap, label.right - bounds[other].left);
        if (overlap > 0) {
            const int left = std::max(0, label.left - overlap);
            label = {left, label.top, left + label.right - label.left, label.bottom};
            lefts[i] = left;
        }
    }
    return lefts;
}
