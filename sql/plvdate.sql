
-- PLVdate: the per-session business-day calendar.  Its state lives in the session's own
-- process, which a parallel worker does not share: readers of it run in the leader only.
CREATE SCHEMA plvdate;
GRANT USAGE ON SCHEMA plvdate TO PUBLIC;

CREATE FUNCTION plvdate.add_bizdays(day date, days int4) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_add_bizdays' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.nearest_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_nearest_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.next_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_next_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.prev_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_prev_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.bizdays_between(day1 date, day2 date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_bizdays_between' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.isbizday(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isbizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;

CREATE FUNCTION plvdate.set_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unset_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.set_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unset_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

CREATE FUNCTION plvdate.use_easter(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_easter' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unuse_easter() RETURNS void
AS $$ SELECT plvdate.use_easter(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvdate.using_easter() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_easter' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.use_great_friday(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_great_friday' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unuse_great_friday() RETURNS void
AS $$ SELECT plvdate.use_great_friday(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvdate.using_great_friday() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_great_friday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.include_start(include bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_include_start' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.noinclude_start() RETURNS void
AS $$ SELECT plvdate.include_start(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvdate.including_start() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_including_start' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;

CREATE FUNCTION plvdate.default_holidays(country text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_default_holidays' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

CREATE FUNCTION plvdate.version() RETURNS cstring
AS 'MODULE_PATHNAME', 'plvdate_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvdate.days_inmonth(day date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_days_inmonth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvdate.isleapyear(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isleapyear' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
