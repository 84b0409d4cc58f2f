// An update of a window.
auto sql = u"update CarMile set PayYN='완료'";
