#pragma once
// The pieces of the report's page: text made safe for HTML, and line charts
// as inline SVG (the page needs nothing from the network).
#include <functional>
#include <string>
#include <vector>

namespace app {

// A number with so many decimals.
std::string Fixed(double v, int decimals);
// The median (0 for none).
double Median(std::vector<double> v);

// One row of the report's table (report.csv): section, player, item,
// play_minutes, calendar_minutes, videos, value.
using CsvRow = std::function<void(const std::string& section, const std::string& player,
                                  const std::string& item, const std::string& play,
                                  const std::string& calendar, const std::string& videos,
                                  const std::string& value)>;

// Text with &, <, >, " and ' replaced by their entities.
std::string HtmlEscape(const std::string& text);
// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

struct ChartLine {
    std::string label;
    std::string color;
    double width = 1;
    std::vector<std::pair<double, double>> points;  // (x, y), x rising
};

// A mark on a line: a circle, or a square.
struct ChartDot {
    double x = 0, y = 0;
    std::string label, color;
    bool square = false;
};

struct LineChart {
    std::string title, xLabel, yLabel;
    std::vector<ChartLine> lines;
    std::vector<ChartDot> dots;
    std::vector<double> markers;     // x positions of dashed vertical lines (session starts)
    std::vector<double> dayMarkers;  // x positions of solid vertical lines (a day's first session)
    double xScale = 1;               // drawn x = x * xScale (minutes shown as hours)
    int width = 900, height = 280;
};

// The chart as one <svg> element.
std::string ChartSvg(const LineChart& chart);
// A round step for about `count` ticks over [0, max].
double TickStep(double max, int count = 5);

}  // namespace app
