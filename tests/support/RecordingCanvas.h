#pragma once

#include "app/Canvas.h"

#include <string>
#include <vector>

// A canvas of a given size that keeps the texts drawn on it, each with its
// baseline and whether the clip in force let its baseline show; pixels
// and shapes are not kept.
class RecordingCanvas : public Canvas {
public:
	struct DrawnText {
		std::string text;
		BPoint baseline;
		bool insideClip;
	};

	RecordingCanvas(int width, int height) : width(width), height(height) {}

	int PixelWidth() const override { return width; }
	int PixelHeight() const override { return height; }
	void Fill(const DrawingState&, const Path&) override {}
	void Stroke(const DrawingState&, const Path&, bool) override {}
	void DrawText(const DrawingState& state, string_slice text, BPoint baseline) override
	{
		bool inside = !state.hasClip || state.clip.Contains(BPoint(baseline.x, baseline.y - 1));
		texts.push_back({std::string(text.begin(), text.length()), baseline, inside});
	}
	void CopyFrom(const DrawingState&, Canvas&, const Rectangle&) override {}
	void Sync() override {}
	rgb_color PixelAt(int, int) const override { return rgb_color{255, 255, 255, 255}; }
	bool WritePNG(const std::string&) const override { return false; }

	std::vector<DrawnText> texts;

private:
	int width;
	int height;
};
