#pragma once

namespace engine {

// How the walkable area is cut into regions before polygons are made. Watershed gives the
// best polygons; Monotone is the fastest but makes long thin polygons; Layers sits between.
enum class NavPartition { Watershed, Monotone, Layers };

// Settings of one navigation-mesh build. Defaults suit human-sized units (capsules of radius
// 0.5 and height 2) on a battle field of tens of metres. Lengths are world units.
struct NavBuildSettings {
  float CellSize = 0.25f;               // horizontal voxel size; > 0
  float CellHeight = 0.2f;              // vertical voxel size; > 0
  float AgentRadius = 0.5f;             // walkable area keeps this far from walls and holes; >= 0
  float AgentHeight = 2.0f;             // free height above the floor; >= 3 cell heights
  float AgentMaxClimb = 0.4f;           // highest step an agent walks up or down; >= 0
  float AgentMaxSlope = 45.0f;          // steepest walkable floor, degrees in [0, 90)
  float MinRegionArea = 4.0f;           // isolated patches smaller than this (square units) vanish; >= 0
  float MergeRegionArea = 20.0f;        // patches smaller than this (square units) merge into neighbours; >= 0
  float MaxEdgeLength = 12.0f;          // longest polygon border edge; 0 = no limit
  float MaxSimplificationError = 1.3f;  // how far a border may stray from the voxels, in cells; >= 0
  float DetailSampleDistance = 6.0f;    // height-detail sample spacing in cells; >= 0.9
  float DetailSampleMaxError = 1.0f;    // height-detail tolerance in cell heights; >= 0
  NavPartition Partition = NavPartition::Watershed;
};

}  // namespace engine
