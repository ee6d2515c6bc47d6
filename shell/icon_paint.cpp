#include "icon_paint.h"

#include "background_table.h"
#include "ephemeris_state.h"
#include "settings_record.h"
#include "shell_state.h"
#include "update_cycle.h"

namespace {

int StockBrushObject(StockBrush brush) {
    switch (brush) {
        case StockBrush::Black: return BLACK_BRUSH;
        case StockBrush::Null: return NULL_BRUSH;
        case StockBrush::White: return WHITE_BRUSH;
        case StockBrush::DarkGray: return DKGRAY_BRUSH;
        case StockBrush::Gray: return GRAY_BRUSH;
        case StockBrush::LightGray: return LTGRAY_BRUSH;
    }
    return BLACK_BRUSH;
}

int StockPenObject(StockPen pen) {
    switch (pen) {
        case StockPen::Black: return BLACK_PEN;
        case StockPen::Null: return NULL_PEN;
        case StockPen::White: return WHITE_PEN;
    }
    return BLACK_PEN;
}

// The loader and the dialog keep the row in range; anything else drawn as the default row.
const BackgroundRow& ChosenBackground() {
    const auto row = Settings.BackgroundSelection;
    return BackgroundTable[row >= 0 && row < BackgroundCount ? row : DefaultBackgroundRow];
}

}  // namespace

void PaintIconWindow(WindowHandle window) {
    Platform& desktop = ActivePlatform();
    const DeviceContext dc = desktop.BeginPaint(window);
    desktop.DefWindowProc(window, WM_ICONERASEBKGND, dc, 0);
    const ClientRect client = desktop.GetClientRect(window);

    if (IconicState == SIZE_RESTORED) {
        desktop.SelectObject(dc, desktop.GetStockObject(WHITE_BRUSH));
        desktop.SelectObject(dc, desktop.GetStockObject(NULL_PEN));
    } else if (IconicState == SIZE_MINIMIZED) {
        const BackgroundRow& background = ChosenBackground();
        desktop.SelectObject(dc, desktop.GetStockObject(StockBrushObject(background.Brush)));
        desktop.SelectObject(dc, desktop.GetStockObject(StockPenObject(background.Pen)));
    }
    desktop.Rectangle(dc, client.Left, client.Top, client.Right, client.Bottom);

    if (IconicState == SIZE_RESTORED) {
        desktop.SelectObject(dc, desktop.GetStockObject(BLACK_PEN));
        desktop.SetTextAlign(dc, TA_UPDATECP);
        desktop.MoveTo(dc, 1, 1);
        desktop.DrawText(dc, EphemerisState.ClockText, -1, client, DT_LEFT);
        desktop.MoveTo(dc, 1, 20);
        desktop.DrawText(dc, EphemerisState.MeridianText, -1, client, DT_LEFT);
    }
    desktop.EndPaint(window, dc);

    if (IconicState == SIZE_MINIMIZED) {
        // The picture goes on after painting has ended, through a context of its own.
        const DeviceContext iconDc = desktop.GetDC(window);
        desktop.DrawIcon(iconDc, 2, 2, desktop.LoadIcon(AppInstance, CurrentIconName));
        desktop.ReleaseDC(window, iconDc);
    }
}
