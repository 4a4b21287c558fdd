/*
 * Computes column widths for the grid's sizing rules as plain functions of a sizing::Input. The
 * weight rules split a usable width into whole pixels per weight unit. The stretch rule rescales
 * the current widths to the viewport. The content rules pass measured widths through. columnWidths
 * picks the rule, and an empty optional means the caller leaves the widths alone.
 */
#include "gui/grid/ColumnSizing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvex::sizing {

namespace {

int sumOf(std::span<const int> weights)
{
    // A negative weight is a programming slip; it must not shrink the others' share.
    return std::accumulate(
        weights.begin(), weights.end(), 0, [](int sum, int weight) { return sum + std::max(weight, 0); });
}

std::vector<int> timesUnit(std::span<const int> weights, int unit)
{
    // One width per weight, in the same order, with negative weights counted as zero.
    std::vector<int> widths;
    widths.reserve(weights.size());
    for (int weight : weights)
        widths.push_back(std::max(weight, 0) * unit);
    return widths;
}

std::optional<std::vector<int>> byUnit(std::optional<int> unit, std::span<const int> weights)
{
    // No unit (weights summing to zero or less) yields no widths at all rather than zero widths.
    if (!unit)
        return std::nullopt;
    return timesUnit(weights, *unit);
}

} // namespace

// Example: a usable width of 610 with weights summing to 20 gives 30 per unit, so weights 3 and 17
// become 90 and 510, and 10 pixels stay unused.
std::optional<int> weightUnit(int usableWidth, int weightSum)
{
    if (weightSum <= 0)
        return std::nullopt;
    // A grid narrower than the margin would give negative widths; they mean nothing.
    return std::max(usableWidth, 0) / weightSum;
}

std::optional<int> truncatedWeightUnit(int usableWidth, int weightSum)
{
    if (weightSum <= 0)
        return std::nullopt;
    // The division is done in double and truncated toward zero, and only the resulting unit is
    // clamped at zero.
    const double unit = std::trunc(static_cast<double>(usableWidth) / static_cast<double>(weightSum));
    return std::max(static_cast<int>(unit), 0);
}

std::optional<std::vector<int>> byWeightsLessScrollBar(
    int gridWidth, int scrollBarHeight, std::span<const int> weights)
{
    // The usable width is the grid less the vertical scroll bar's extent and a 10-pixel margin.
    // For example, 800 wide with a 17-pixel bar leaves 773.
    return byUnit(weightUnit(gridWidth - scrollBarHeight - 10, sumOf(weights)), weights);
}

std::optional<std::vector<int>> byWeightsLess30(int gridWidth, std::span<const int> weights)
{
    // A fixed 30-pixel margin replaces the scroll bar's extent.
    return byUnit(weightUnit(gridWidth - 30, sumOf(weights)), weights);
}

std::optional<std::vector<int>> byWeightsTruncated(int gridWidth, std::span<const int> weights)
{
    // Same margin as byWeightsLess30, but the unit comes from truncatedWeightUnit.
    return byUnit(truncatedWeightUnit(gridWidth - 30, sumOf(weights)), weights);
}

// Example: widths 100 and 50 stretched to 301 give right edges 201 and 301, so the widths are 201
// and 100 and add up to exactly 301.
std::vector<int> stretchToFill(std::span<const int> widths, int available)
{
    std::vector<int> result(widths.size(), 0);
    // Empty input gives an empty result.
    if (widths.empty())
        return result;
    available = std::max(available, 0);
    std::vector<long long> shares(widths.begin(), widths.end());
    for (auto &share : shares)
        share = std::max(share, 0LL);
    long long total = std::accumulate(shares.begin(), shares.end(), 0LL);
    // When every width is zero or negative, each column counts as one share, so the space is split
    // evenly.
    if (total == 0) {
        std::fill(shares.begin(), shares.end(), 1);
        total = static_cast<long long>(shares.size());
    }
    // Cumulative rounding: every column's right edge lands where exact scaling would put it,
    // so the widths add up to `available` without piling the remainder onto one column.
    long long before = 0;
    long long edgeBefore = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        before += shares[i];
        // Adding total/2 before dividing rounds each edge to the nearest pixel, and long long
        // keeps before*available from overflowing int.
        const long long edge = (before * available + total / 2) / total;
        result[i] = static_cast<int>(edge - edgeBefore);
        edgeBefore = edge;
    }
    return result;
}

// Tells the caller whether to measure content before calling columnWidths. Only fit-to-content,
// and the wide-screen rule on a narrow screen, read contentWidths.
bool needsContentWidths(Rule rule, int screenWidth)
{
    return rule == Rule::FitContent
        || (rule == Rule::WeightsOnWideScreen && screenWidth < kWideScreenMinimum);
}

std::optional<std::vector<int>> columnWidths(Rule rule, const Input &input)
{
    switch (rule) {
    // Manual returns nothing, so the caller applies no widths and the user's widths stay.
    case Rule::Manual: return std::nullopt;
    case Rule::WeightsLessScrollBar:
        return byWeightsLessScrollBar(input.gridWidth, input.scrollBarHeight, input.weights);
    case Rule::WeightsOnWideScreen:
        if (input.screenWidth >= kWideScreenMinimum)
            return byWeightsLess30(input.gridWidth, input.weights);
        // On a screen narrower than kWideScreenMinimum, the weights give way to the measured
        // content widths.
        return input.contentWidths;
    case Rule::WeightsTruncated: return byWeightsTruncated(input.gridWidth, input.weights);
    case Rule::Stretch: return stretchToFill(input.currentWidths, input.viewportWidth);
    case Rule::FitContent: return input.contentWidths;
    }
    return std::nullopt;
}

} // namespace morvex::sizing
