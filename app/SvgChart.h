#pragma once
#include <string>
#include <vector>

namespace quorvel {

// A line chart as an SVG image: categories along x (the levels), one line per series, a legend.
// A value that is not a number leaves a gap in its line.
struct SvgChart {
  struct Series {
    std::string name;
    std::string colour;          // an SVG colour, "#1f77b4"
    std::vector<double> values;  // one per category
    bool dashed = false;
  };
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<std::string> categories;
  double yMin = 0;
  double yMax = 1;
  double yStep = 0.25;
  bool percent = false;  // y ticks as percentages of 1
  // Horizontal bands that mark a target: from, to, per category range [first, last] (indices).
  struct Band {
    double from = 0;
    double to = 0;
    int first = 0;
    int last = 0;
  };
  std::vector<Band> bands;
  std::vector<Series> series;

  std::string Render() const;
};

}  // namespace quorvel
