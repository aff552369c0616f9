/*
 * Formats numbers and text for the report and draws line charts as self-contained SVG. ChartSvg
 * first scans the points of the lines to find the data's range, asks TickStep for round steps, and
 * then maps data to pixels through two small lambdas that the later drawing steps share. Elements
 * are appended back to front, since SVG paints in document order: grid, vertical markers, lines,
 * then dots. Texts and colours from the chart pass through HtmlEscape on their way into the
 * markup.
 */
#include "apps/game/report/report_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {
namespace {

std::string TickText(double v, double step) {
    int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    return Fixed(v, std::min(decimals, 6));
}

}  // namespace

std::string Fixed(double v, int decimals) {
    char buf[64];
    // snprintf stays within the buffer, so a number needing more than 63 characters comes out cut
    // short.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 1, 2, 3, 10 gives 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reads the source once, character by character, so the ampersands it adds aren't escaped again.
// Both kinds of quotes are replaced because the result also goes into attribute values, such as
// the chart's aria-label.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

double TickStep(double max, int count) {
    // Written as a negated comparison so that NaN is caught along with zero and negative input.
    if (!(max > 0) || !std::isfinite(max)) return 1;
    // Rounds the ideal step up to 1, 2, 2.5, 5 or 10 times a power of ten. For max 230 and count
    // 5, raw is 46 and magnitude 10; 10, 20 and 25 are too small, so the step is 50.
    double raw = max / std::max(1, count);
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    // Reached only if rounding in log10 and pow leaves raw slightly above ten magnitudes.
    return 10 * magnitude;
}

std::string ChartSvg(const LineChart& chart) {
    const double left = 70, right = 20, top = 30, bottom = 42;
    const double w = chart.width, h = chart.height;
    const double plotW = w - left - right, plotH = h - top - bottom;
    const double k = chart.xScale;
    // Starting from 0 keeps zero on both axes. Just the lines widen the range: markers and dots
    // don't, and a dot outside it is not clipped.
    double maxX = 0, maxY = 0, minY = 0;
    for (const ChartLine& line : chart.lines)
        for (auto [x, y] : line.points) {
            maxX = std::max(maxX, x * k);
            maxY = std::max(maxY, y);
            minY = std::min(minY, y);
        }
    // The x axis ends where the data does; the y axis at a round value.
    double stepX = TickStep(maxX, 8), stepY = TickStep(maxY - minY);
    // Without a positive x, px would divide by zero; one step stands in for the width.
    if (!(maxX > 0)) maxX = stepX;
    // Both ends fall on multiples of the step. For y from -30 to 120 the step is 50 and the axis
    // runs from -50 to 150. Keeping highY at least a step above lowY prevents a division by zero
    // in py when the values are all 0.
    double lowY = std::floor(minY / stepY) * stepY;
    double highY = std::max(lowY + stepY, std::ceil(maxY / stepY) * stepY);
    auto px = [&](double x) { return left + x / maxX * plotW; };
    // SVG's y grows downwards, so larger values are subtracted from the bottom of the plot.
    auto py = [&](double y) { return top + plotH - (y - lowY) / (highY - lowY) * plotH; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << ' ' << h << "\" role=\"img\" aria-label=\""
        << HtmlEscape(chart.title) << "\">\n";
    svg << "<title>" << HtmlEscape(chart.title) << "</title>\n";
    svg << "<text x=\"" << left << "\" y=\"18\" class=\"ct\">" << HtmlEscape(chart.title)
        << "</text>\n";
    // Grid and ticks.
    for (double y = lowY; y <= highY + stepY * 1e-6; y += stepY) {
        svg << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << Fixed(py(y), 1)
            << "\" y2=\"" << Fixed(py(y), 1) << "\" class=\"grid\"/>";
        svg << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(py(y) + 4, 1) << "\" class=\"ty\">"
            << TickText(y, stepY) << "</text>\n";
    }
    for (double x = 0; x <= maxX + stepX * 1e-6; x += stepX) {
        svg << "<line x1=\"" << Fixed(px(x), 1) << "\" x2=\"" << Fixed(px(x), 1) << "\" y1=\""
            << top << "\" y2=\"" << top + plotH << "\" class=\"grid\"/>";
        svg << "<text x=\"" << Fixed(px(x), 1) << "\" y=\"" << top + plotH + 16
            << "\" class=\"tx\">" << TickText(x, stepX) << "</text>\n";
    }
    auto vertical = [&](double x, const char* cls) {
        // A marker at 0 would coincide with the left edge, and one past maxX would fall outside
        // the plot; both are skipped.
        if (x * k > 0 && x * k <= maxX)
            svg << "<line x1=\"" << Fixed(px(x * k), 1) << "\" x2=\"" << Fixed(px(x * k), 1)
                << "\" y1=\"" << top << "\" y2=\"" << top + plotH << "\" class=\"" << cls
                << "\"/>\n";
    };
    for (double x : chart.markers) vertical(x, "session");
    // Drawn after the session markers, so a day's line covers a session's line at the same x.
    for (double x : chart.dayMarkers) vertical(x, "day");
    svg << "<text x=\"" << left + plotW / 2 << "\" y=\"" << h - 6 << "\" class=\"tx\">"
        << HtmlEscape(chart.xLabel) << "</text>\n";
    svg << "<text transform=\"translate(14," << top + plotH / 2 << ") rotate(-90)\" class=\"tx\">"
        << HtmlEscape(chart.yLabel) << "</text>\n";
    // The lines, each with its label as a tooltip.
    for (const ChartLine& line : chart.lines) {
        if (line.points.empty()) continue;
        svg << "<polyline fill=\"none\" stroke=\"" << HtmlEscape(line.color) << "\" stroke-width=\""
            << line.width << "\" points=\"";
        for (auto [x, y] : line.points) svg << Fixed(px(x * k), 1) << ',' << Fixed(py(y), 1) << ' ';
        svg << "\"><title>" << HtmlEscape(line.label) << "</title></polyline>\n";
    }
    for (const ChartDot& dot : chart.dots) {
        double x = px(dot.x * k), y = py(dot.y);
        if (dot.square)
            svg << "<rect x=\"" << Fixed(x - 4, 1) << "\" y=\"" << Fixed(y - 4, 1)
                << "\" width=\"8\" height=\"8\" fill=\"" << HtmlEscape(dot.color)
                << "\" stroke=\"#000\">";
        else
            svg << "<circle cx=\"" << Fixed(x, 1) << "\" cy=\"" << Fixed(y, 1)
                << "\" r=\"4.5\" fill=\"#fff\" stroke=\"" << HtmlEscape(dot.color)
                << "\" stroke-width=\"2\">";
        svg << "<title>" << HtmlEscape(dot.label) << "</title>"
            << (dot.square ? "</rect>" : "</circle>") << "\n";
    }
    svg << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\" class=\"frame\"/>\n";
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace app
