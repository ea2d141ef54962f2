/*
 * Builds an SVG image as one string, in painting order: background, target bands and grid come
 * first, so that the series drawn later lie on top. Two small functions inside Render map a
 * category index and a value to pixels, and bands, grid, labels and points all go through them,
 * which keeps them aligned. YMax must be greater than YMin and YStep positive, since one
 * difference is a divisor and the other drives the grid loop.
 */
#include "SvgChart.h"

#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

constexpr double WIDTH = 760;
constexpr double HEIGHT = 420;
constexpr double LEFT = 64;
constexpr double RIGHT = 190;  // room for the legend
constexpr double TOP = 44;
constexpr double BOTTOM = 56;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Quotes pass unchanged, so the result fits between tags, where Render puts it, but not inside an
// attribute.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string SvgChart::Render() const {
  // The margins leave a plot of 506 by 320.
  const double plotW = WIDTH - LEFT - RIGHT;
  const double plotH = HEIGHT - TOP - BOTTOM;
  const size_t n = Categories.size();
  // Three categories fall at 64, 317 and 570; a single one sits in the middle, at 317, which also
  // avoids dividing by zero.
  auto x = [&](double i) { return LEFT + plotW * (n > 1 ? i / static_cast<double>(n - 1) : 0.5); };
  // SVG's y axis points down, hence the 1 minus: YMin lands at 364 and YMax at 44.
  auto y = [&](double v) { return TOP + plotH * (1 - (v - YMin) / (YMax - YMin)); };
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(WIDTH) + "\" height=\"" +
                  Number(HEIGHT) + "\" viewBox=\"0 0 " + Number(WIDTH) + " " + Number(HEIGHT) +
                  "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  s += "<text x=\"" + Number(LEFT) + "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">" + Escape(Title) + "</text>\n";
  for (const Band& b : Bands) {
    // Half the distance between categories, so a band covers the full width around its first and
    // last one. With five categories, a band over 1 to 2 runs from 127.25 to 380.25; the limits
    // below keep outer bands inside the plot.
    const double half = n > 1 ? plotW / static_cast<double>(n - 1) / 2 : plotW / 2;
    const double x0 = std::max(LEFT, x(b.First) - half);
    const double x1 = std::min(LEFT + plotW, x(b.Last) + half);
    s += "<rect x=\"" + Number(x0) + "\" y=\"" + Number(y(b.To)) + "\" width=\"" + Number(x1 - x0) + "\" height=\"" +
         Number(y(b.From) - y(b.To)) + "\" fill=\"#2ca02c\" fill-opacity=\"0.10\"/>\n";
  }
  // Repeated addition drifts: three steps of 0.1 exceed 0.3 by a tiny amount, and without the
  // tolerance the top grid line would be lost.
  for (double v = YMin; v <= YMax + 1e-9; v += YStep) {
    s += "<line x1=\"" + Number(LEFT) + "\" x2=\"" + Number(LEFT + plotW) + "\" y1=\"" + Number(y(v)) + "\" y2=\"" +
         Number(y(v)) + "\" stroke=\"#ddd\"/>\n";
    // Without Percent, labels are rounded to whole numbers, so a step of 0.25 would repeat some of
    // them.
    const std::string label = Percent ? std::to_string(static_cast<int>(std::lround(v * 100))) + "%"
                                      : std::to_string(static_cast<int>(std::lround(v)));
    s += "<text x=\"" + Number(LEFT - 8) + "\" y=\"" + Number(y(v) + 4) + "\" text-anchor=\"end\">" + label +
         "</text>\n";
  }
  for (size_t i = 0; i < n; ++i)
    s += "<text x=\"" + Number(x(static_cast<double>(i))) + "\" y=\"" + Number(TOP + plotH + 18) +
         "\" text-anchor=\"middle\">" + Escape(Categories[i]) + "</text>\n";
  s += "<text x=\"" + Number(LEFT + plotW / 2) + "\" y=\"" + Number(HEIGHT - 14) + "\" text-anchor=\"middle\">" +
       Escape(XLabel) + "</text>\n";
  s += "<text transform=\"translate(16 " + Number(TOP + plotH / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
       Escape(YLabel) + "</text>\n";
  s += "<rect x=\"" + Number(LEFT) + "\" y=\"" + Number(TOP) + "\" width=\"" + Number(plotW) + "\" height=\"" +
       Number(plotH) + "\" fill=\"none\" stroke=\"#888\"/>\n";
  double legendY = TOP + 8;
  for (const Series& line : Plotted) {
    const std::string style = "stroke=\"" + line.Colour + "\" stroke-width=\"2.5\" fill=\"none\"" +
                              std::string(line.Dashed ? " stroke-dasharray=\"6 4\"" : "");
    std::string path;
    // Values beyond the last category are not drawn, and a shorter series simply ends early.
    for (size_t i = 0; i < line.Values.size() && i < n; ++i) {
      const double v = line.Values[i];
      // Closes the stretch drawn so far; the next finite value starts a new path with M. A point
      // alone between two gaps has no visible line, but its circle still shows it.
      if (!std::isfinite(v)) {
        if (!path.empty()) s += "<path d=\"" + path + "\" " + style + "/>\n";
        path.clear();
        continue;
      }
      // A value outside the range is drawn on the plot's edge instead of over the labels.
      const double clamped = std::min(std::max(v, YMin), YMax);
      path += (path.empty() ? "M" : " L") + Number(x(static_cast<double>(i))) + " " + Number(y(clamped));
      s += "<circle cx=\"" + Number(x(static_cast<double>(i))) + "\" cy=\"" + Number(y(clamped)) +
           "\" r=\"3\" fill=\"" + line.Colour + "\"/>\n";
    }
    if (!path.empty()) s += "<path d=\"" + path + "\" " + style + "/>\n";
    // Names start at 616, which leaves 144 units up to the image's right edge; longer ones are
    // neither wrapped nor shortened.
    const double lx = LEFT + plotW + 16;
    s += "<line x1=\"" + Number(lx) + "\" x2=\"" + Number(lx + 24) + "\" y1=\"" + Number(legendY) + "\" y2=\"" +
         Number(legendY) + "\" " + style + "/>\n";
    s += "<text x=\"" + Number(lx + 30) + "\" y=\"" + Number(legendY + 4) + "\">" + Escape(line.Name) + "</text>\n";
    legendY += 20;
  }
  return s + "</svg>\n";
}

}  // namespace quorvel
