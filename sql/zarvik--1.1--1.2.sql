-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- varchar2, nvarchar2: btree deduplication (support function 4, as text has).  Indexes built
-- before the update deduplicate once rebuilt (REINDEX).
DO $$
BEGIN
    IF pg_catalog.current_setting('server_version_num')::int >= 130000 THEN
        EXECUTE 'ALTER OPERATOR FAMILY oracle.varchar2_ops USING btree
            ADD FUNCTION 4 (oracle.varchar2, oracle.varchar2) pg_catalog.btvarstrequalimage(pg_catalog.oid)';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.nvarchar2_ops USING btree
            ADD FUNCTION 4 (oracle.nvarchar2, oracle.nvarchar2) pg_catalog.btvarstrequalimage(pg_catalog.oid)';
    END IF;
END $$;
