
-- nvarchar2
