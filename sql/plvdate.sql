
-- PLVdate: the per-session business-day calendar.  Its state lives in the session's own
-- process, which a parallel worker does not share: readers of it run in the leader only.
CREATE SCHEMA plvdate;
COMMENT ON SCHEMA plvdate IS 'PLVdate: the per-session business-day calendar';
GRANT USAGE ON SCHEMA plvdate TO PUBLIC;

CREATE FUNCTION plvdate.add_bizdays(day date, days int4) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_add_bizdays' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.add_bizdays(date, int4) IS 'the date a number of business days later (or earlier, when negative)';
CREATE FUNCTION plvdate.nearest_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_nearest_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.nearest_bizday(date) IS 'the business day nearest to a date';
CREATE FUNCTION plvdate.next_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_next_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.next_bizday(date) IS 'the first business day after a date';
CREATE FUNCTION plvdate.prev_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_prev_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.prev_bizday(date) IS 'the last business day before a date';
CREATE FUNCTION plvdate.bizdays_between(day1 date, day2 date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_bizdays_between' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.bizdays_between(date, date) IS 'the number of business days between two dates';
CREATE FUNCTION plvdate.isbizday(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isbizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.isbizday(date) IS 'true when a date is a business day';

CREATE FUNCTION plvdate.set_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.set_nonbizday(text) IS 'makes a weekday, given by name, a day off';
CREATE FUNCTION plvdate.unset_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unset_nonbizday(text) IS 'makes a weekday, given by name, a business day again';
CREATE FUNCTION plvdate.set_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.set_nonbizday(date, bool) IS 'makes a date a holiday, every year when repeat is true';
CREATE FUNCTION plvdate.unset_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unset_nonbizday(date, bool) IS 'removes a holiday set with set_nonbizday';

CREATE FUNCTION plvdate.use_easter(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_easter' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.use_easter(bool) IS 'counts Easter Sunday and Monday as holidays (or not)';
CREATE FUNCTION plvdate.unuse_easter() RETURNS void
AS $$ SELECT plvdate.use_easter(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unuse_easter() IS 'stops counting Easter Sunday and Monday as holidays';
CREATE FUNCTION plvdate.using_easter() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_easter' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.using_easter() IS 'true when Easter Sunday and Monday count as holidays';
CREATE FUNCTION plvdate.use_great_friday(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_great_friday' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.use_great_friday(bool) IS 'counts Good Friday as a holiday (or not)';
CREATE FUNCTION plvdate.unuse_great_friday() RETURNS void
AS $$ SELECT plvdate.use_great_friday(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unuse_great_friday() IS 'stops counting Good Friday as a holiday';
CREATE FUNCTION plvdate.using_great_friday() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_great_friday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.using_great_friday() IS 'true when Good Friday counts as a holiday';
CREATE FUNCTION plvdate.include_start(include bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_include_start' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.include_start(bool) IS 'counts the start date in bizdays_between (or not)';
CREATE FUNCTION plvdate.noinclude_start() RETURNS void
AS $$ SELECT plvdate.include_start(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.noinclude_start() IS 'stops counting the start date in bizdays_between';
CREATE FUNCTION plvdate.including_start() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_including_start' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.including_start() IS 'true when bizdays_between counts the start date';

CREATE FUNCTION plvdate.default_holidays(country text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_default_holidays' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.default_holidays(text) IS 'loads the holidays of a country: Czech, Germany, Poland, Austria, Slovakia, Russia, Gb or Usa';

CREATE FUNCTION plvdate.version() RETURNS cstring
AS 'MODULE_PATHNAME', 'plvdate_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvdate.version() IS 'version of the PLVdate calendar code';
CREATE FUNCTION plvdate.days_inmonth(day date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_days_inmonth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvdate.days_inmonth(date) IS 'the number of days in the date''s month';
CREATE FUNCTION plvdate.isleapyear(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isleapyear' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvdate.isleapyear(date) IS 'true when the date''s year is a leap year';
