#pragma once

#include "app/Canvas.h"
#include "platform/HeadlessPlatform.h"

#include <sstream>
#include <string>
#include <vector>

// A canvas that keeps each stroke as a line of text: the pen, mode and
// colour, the clipping frame when there is one, then the path. A corner
// curve is written V when it leaves its start vertically and H when it
// leaves horizontally, followed by its end point.
class RecordingCanvas : public Canvas {
public:
	RecordingCanvas(int width, int height) : width(width), height(height) {}

	int PixelWidth() const override { return width; }
	int PixelHeight() const override { return height; }
	void Fill(const DrawingState& state, const Path& path) override
	{
		strokes.push_back("fill " + Describe(state, path));
	}
	void Stroke(const DrawingState& state, const Path& path, bool) override
	{
		strokes.push_back(Describe(state, path));
		clips.push_back(state.hasClip ? state.clip : BRegion());
	}
	void DrawText(const DrawingState&, string_slice, BPoint) override {}
	void CopyFrom(const DrawingState&, Canvas&, const Rectangle&) override {}
	void Sync() override {}
	rgb_color PixelAt(int, int) const override { return rgb_color{255, 255, 255, 255}; }
	bool WritePNG(const std::string&) const override { return false; }

	std::vector<std::string> strokes;
	// The clipping of each stroke; empty without clipping.
	std::vector<BRegion> clips;

private:
	static std::string Point(BPoint p)
	{
		std::ostringstream out;
		out << p.x << "," << p.y;
		return out.str();
	}

	static std::string Describe(const DrawingState& state, const Path& path)
	{
		std::ostringstream out;
		out << "pen=" << state.penSize << " mode=" << state.drawingMode << " color=" << (int) state.highColor.red << ","
			<< (int) state.highColor.green << "," << (int) state.highColor.blue << "," << (int) state.highColor.alpha;
		if (state.hasClip) {
			Rectangle frame = state.clip.Frame();
			out << " clip in " << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom;
		}
		out << ":";
		BPoint current;
		for (const Path::Segment& s : path.Segments()) {
			switch (s.op) {
				case Path::MoveOp:
					out << " M" << Point(s.points[0]);
					current = s.points[0];
					break;
				case Path::LineOp:
					out << " L" << Point(s.points[0]);
					current = s.points[0];
					break;
				case Path::CurveOp:
					out << (s.points[0].x == current.x ? " V" : " H") << Point(s.points[2]);
					current = s.points[2];
					break;
				case Path::CloseOp:
					out << " Z";
					break;
			}
		}
		return out.str();
	}

	int width;
	int height;
};

// The headless window system with recording canvases.
class RecordingPlatform : public HeadlessPlatform {
public:
	std::unique_ptr<Canvas> CreateCanvas(int pixelWidth, int pixelHeight) override
	{
		return std::make_unique<RecordingCanvas>(pixelWidth, pixelHeight);
	}
};
