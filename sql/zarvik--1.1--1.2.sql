-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- NANVL: not strict, so that a value that is not NaN survives a NULL substitute.
ALTER FUNCTION oracle.nanvl(float8, float8) CALLED ON NULL INPUT;
ALTER FUNCTION oracle.nanvl(float4, float4) CALLED ON NULL INPUT;

-- search_path: the SQL functions on text dates read their argument as pg_catalog.date, never
-- as a type of that name in a schema of the caller's path (they are inlined into the caller's
-- query, so the body must qualify everything itself).
CREATE OR REPLACE FUNCTION oracle.add_months(day pg_catalog.text, value pg_catalog.int4) RETURNS pg_catalog.date
AS $$ SELECT oracle.add_months($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.last_day(value pg_catalog.text) RETURNS pg_catalog.date
AS $$ SELECT oracle.last_day($1::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.next_day(value pg_catalog.text, weekday pg_catalog.text) RETURNS pg_catalog.date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.next_day(value pg_catalog.text, weekday pg_catalog.int4) RETURNS pg_catalog.date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.months_between(date1 pg_catalog.text, date2 pg_catalog.text) RETURNS pg_catalog.numeric
AS $$ SELECT oracle.months_between($1::pg_catalog.date, $2::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;

-- Initial privileges are the extension's own.  A GRANT or REVOKE in an update script records the
-- object's whole ACL of that moment as its initial privileges, the grants users had made
-- included (1.0 -> 1.1 revoked EXECUTE on the UTL_FILE functions from PUBLIC); pg_dump takes
-- initial privileges for the extension's and leaves them out of a dump, so those grants were
-- lost on restore.  The extension grants only to its owner and to PUBLIC: every other entry goes.
-- Every update script ends with this statement, after its own GRANTs and REVOKEs: keep this
-- section last.
UPDATE pg_catalog.pg_init_privs ip
SET initprivs = ARRAY(SELECT item FROM pg_catalog.unnest(ip.initprivs) AS item
                      WHERE (SELECT g.grantee FROM pg_catalog.aclexplode(ARRAY[item]) AS g LIMIT 1)
                            OPERATOR(pg_catalog.=) ANY (ARRAY[0, x.extowner]::pg_catalog.oid[]))
FROM pg_catalog.pg_extension x, pg_catalog.pg_depend d
WHERE x.extname OPERATOR(pg_catalog.=) 'zarvik'
  AND d.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_extension'::pg_catalog.regclass
  AND d.refobjid OPERATOR(pg_catalog.=) x.oid AND d.deptype OPERATOR(pg_catalog.=) 'e'
  AND ip.classoid OPERATOR(pg_catalog.=) d.classid AND ip.objoid OPERATOR(pg_catalog.=) d.objid
  AND ip.privtype OPERATOR(pg_catalog.=) 'e'
  AND EXISTS (SELECT FROM pg_catalog.aclexplode(ip.initprivs) AS g
              WHERE g.grantee OPERATOR(pg_catalog.<>) ALL (ARRAY[0, x.extowner]::pg_catalog.oid[]));
