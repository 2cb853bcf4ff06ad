#pragma once

// Field types with the ordinals of the original platform's TFieldType: the
// field-type panel names them by ordinal, so the order must not change.
enum class TFieldType : int {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord,                    // 0..4
    ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,                         // 5..9
    ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc,                    // 10..14
    ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,                    // 15..19
    ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,        // 20..24
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet,                    // 25..29
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch,             // 30..34
    ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo,            // 35..39
    ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte,         // 40..44
    ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset,       // 45..49
    ftObject, ftSingle,                                                    // 50..51
};
