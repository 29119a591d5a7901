
-- alert
