// The film's run: the scene stepped through a list of frames, each with its own time step and key releases,
// the chosen frames written and a contact sheet made. The frames are a fixed step or those of a recorded walk.
#pragma once

#include "SceneRun.h"
#include "app/WalkRecording.h"

#include <set>
#include <string>
#include <vector>

class Filming {
public:
    // Frame n is the one that ends at the sum of the time steps of frames 1 to n; these are the numbers, from 1,
    // of the frames nearest to the given times, where a time after the last frame or nearer the start has none.
    static std::set<long> framesNearest(const std::vector<WalkRecording::Frame>& frames, const std::vector<double>& times);

    // Runs the frames until they end or the quit key was released; false when a picture or the track cannot be
    // written, would be written over keptPath, or a time asked for lies outside the run, which is then said on standard error.
    bool run(SceneRun& scene, const std::vector<WalkRecording::Frame>& frames);

    int every = 0;               // write every nth frame (0: none)
    std::vector<double> times;   // write the frames nearest to these times
    std::string outDirectory = "film";
    std::string sheetPath;       // a contact sheet of the run, on numbered pages when it is tall ("" for none)
    double sheetInterval = 0.5;  // seconds between the sheet's frames
    int shrink = 1;              // written frames are shrunk by this whole factor
    int sheetShrink = 5;         // the sheet's frames are shrunk by this whole factor
    std::string keptPath;        // a file that no picture may replace: the recording being replayed ("" for none)
    std::string wavPath;         // the run's sound track, mixed offline ("" for none)
    static constexpr double longestTrack = 3600.0; // seconds of track, which is held in memory whole
    static constexpr long largestSheet = 10000; // frames on one sheet, which is held in memory whole

    long framesRun = 0;
    int framesWritten = 0;
    // The sheet's file, or its first and last pages: what the summary names.
    std::string sheetWritten;

private:
    // Said on standard error and false when the run cannot give what was asked or its sheet would replace keptPath.
    bool checkRequest(const std::vector<WalkRecording::Frame>& frames, double length) const;
};
