#pragma once

enum class StockBrush { Black, Null, White, DarkGray, Gray, LightGray };
enum class StockPen { Black, Null, White };

struct BackgroundRow {
    char Name[13];
    StockBrush Brush;
    StockPen Pen;
};

inline constexpr int BackgroundCount = 6;
inline constexpr int DefaultBackgroundRow = 0;
extern const BackgroundRow BackgroundTable[BackgroundCount];
