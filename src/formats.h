/*
 * formats.h: Oracle's datetime and number format models (formats.cpp).
 *
 * A model is parsed once into a flat array of elements and kept: per call site (in fn_extra,
 * keyed by the model's text) or per setting (built by the setting's check hook).  The same
 * model both writes values (TO_CHAR) and reads them (TO_DATE, TO_TIMESTAMP, TO_NUMBER), with
 * the NLS settings of the session, which an nlsparam argument overrides for one call.
 *
 * The engine depends on nothing but the server: the date, conversion and oradate modules call
 * it, never the other way round.
 */
#ifndef ZARVIK_FORMATS_H
#define ZARVIK_FORMATS_H

#include "zarvik.h"

/* What a datetime model is applied to: which elements it may hold. */
enum class DateTimeKind : uint8
{
    DATE,        /* oradate and date: no fractions, no zone */
    TIMESTAMP,   /* fractions of a second, no zone */
    TIMESTAMP_TZ /* fractions and the zone */
};

/*
 * to_char(value, fmt [, nlsparam]) of a datetime, the format and nlsparam taken from arguments
 * 1 and 2 of the call.  value is the local wall-clock time in microseconds, or for TIMESTAMP_TZ
 * the instant, shown in the session's zone (which the zone elements then describe).
 */
text *datetime_to_char(FunctionCallInfo fcinfo, Timestamp value, DateTimeKind kind);
/* (These return nullptr for a NULL result: an empty format, an infinite value.) */

/*
 * The text of a value in the format setting of its kind (zarvik.nls_date_format,
 * nls_timestamp_format, nls_timestamp_tz_format); nullptr when that setting is unset.
 */
text *datetime_to_char_setting(Timestamp value, DateTimeKind kind);

/*
 * to_date / to_timestamp / to_timestamp_tz(str, fmt [, nlsparam]) from arguments 0 to 2: the
 * local time read (DATE: whole seconds), or for TIMESTAMP_TZ the instant.  False when the
 * result is NULL (an empty input or format, which Oracle takes for NULL).
 */
bool datetime_from_char(FunctionCallInfo fcinfo, DateTimeKind kind, Timestamp *result);

/*
 * Reads str with the format setting of kind into *result; false when the setting is unset.
 * Errors as datetime_from_char.
 */
bool datetime_from_setting(const char *str, int len, DateTimeKind kind, Timestamp *result);

/* to_char(value, fmt [, nlsparam]) of a number; type is the argument's type OID (int4, int8,
 * float4, float8 or numeric). */
text *number_to_char(FunctionCallInfo fcinfo, Datum value, Oid type);

/* to_number(str, fmt [, nlsparam]) from arguments 0 to 2; false when the result is NULL. */
bool number_from_char(FunctionCallInfo fcinfo, Datum *result);

/* ---- Settings hooks (the settings are defined in extension.cpp) ---- */

bool nls_date_format_check(char **newval, void **extra, GucSource source);
bool nls_timestamp_format_check(char **newval, void **extra, GucSource source);
bool nls_timestamp_tz_format_check(char **newval, void **extra, GucSource source);
void nls_date_format_assign(const char *newval, void *extra);
void nls_timestamp_format_assign(const char *newval, void *extra);
void nls_timestamp_tz_format_assign(const char *newval, void *extra);
bool nls_date_language_check(char **newval, void **extra, GucSource source);
void nls_date_language_assign(const char *newval, void *extra);
bool nls_numeric_characters_check(char **newval, void **extra, GucSource source);
void nls_numeric_characters_assign(const char *newval, void *extra);
bool nls_currency_check(char **newval, void **extra, GucSource source);
void nls_currency_assign(const char *newval, void *extra);
bool nls_iso_currency_check(char **newval, void **extra, GucSource source);
void nls_iso_currency_assign(const char *newval, void *extra);

#endif /* ZARVIK_FORMATS_H */
