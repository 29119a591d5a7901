
-- plvstr
