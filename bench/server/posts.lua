-- wrk script: form posts of the app, each with an ID of its own, so that every sign-up is a
-- real registration and every study-group request a new row.
--   wrk ... -s posts.lua URL -- KIND RUN
-- KIND is "signup" (TovelApp/Bin/Script.php), "study" (post.php) or "check"
-- (TovelApp/Bin/check.php, for an ID that is stored); RUN is a number that no other run of the
-- same database used, so that IDs never repeat across runs.
local threads = 0

function setup(thread)
    threads = threads + 1
    thread:set("index", threads)
end

local kind, prefix, counter

function init(args)
    kind = args[1] or "study"
    prefix = string.format("%s%03d", args[2] or "1", index)
    counter = 0
end

local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}

function request()
    counter = counter + 1
    local uid = string.format("%s%09d", prefix, counter)
    if kind == "signup" then
        return wrk.format("POST", "/TovelApp/Bin/Script.php", headers,
            "fname=Bench&uid=" .. uid .. "&mnum=0790000000")
    elseif kind == "check" then
        return wrk.format("POST", "/TovelApp/Bin/check.php", headers, "uid=20231234")
    end
    return wrk.format("POST", "/post.php", headers,
        "Name=Bench+Student&phonenumber=0795555555&Email=&course=Heat+Transfer+I&num=" .. uid ..
        "&spec=Evenings%2C+chapters+1-4")
end
