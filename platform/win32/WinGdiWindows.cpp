// Font handles on Windows are GDI's own: the record comes back through GetObjectA.
#include "WinGdi.h"

bool GetFontRecord(HFONT font, LOGFONTA &record) {
    if (font == nullptr || GetObjectType(font) != OBJ_FONT) return false;
    return GetObjectA(font, sizeof(LOGFONTA), &record) == sizeof(LOGFONTA);
}
