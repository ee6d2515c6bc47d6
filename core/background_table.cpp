#include "background_table.h"

const BackgroundRow BackgroundTable[BackgroundCount] = {
    {"Black", StockBrush::Black, StockPen::Black},
    {"Transparent", StockBrush::Null, StockPen::Null},
    {"White", StockBrush::White, StockPen::White},
    {"Dark Gray", StockBrush::DarkGray, StockPen::Black},
    {"Gray", StockBrush::Gray, StockPen::Black},
    {"Light Gray", StockBrush::LightGray, StockPen::Black},
};
