
-- varchar2
