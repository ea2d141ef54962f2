#pragma once
#include <string>
#include <vector>

namespace quorvel {

// A line chart as an SVG image: categories along x (the levels), one line per series, a legend.
// A value that is not a number leaves a gap in its line.
struct SvgChart {
  struct Series {
    std::string Name;
    std::string Colour;          // an SVG colour, "#1f77b4"
    std::vector<double> Values;  // one per category
    bool Dashed = false;
  };
  std::string Title;
  std::string XLabel;
  std::string YLabel;
  std::vector<std::string> Categories;
  double YMin = 0;
  double YMax = 1;
  double YStep = 0.25;
  bool Percent = false;  // y ticks as percentages of 1
  // Horizontal bands that mark a target: from, to, per category range [first, last] (indices).
  struct Band {
    double From = 0;
    double To = 0;
    int First = 0;
    int Last = 0;
  };
  std::vector<Band> Bands;
  std::vector<Series> Plotted;

  std::string Render() const;
};

}  // namespace quorvel
